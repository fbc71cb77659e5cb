#pragma once
// The order of a texture cache's keys: a transparent comparator that compares the tuples
// `Order::Tie` makes of a key and of a view of one (its strings as std::string_view), so that a
// lookup by view builds no key and allocates nothing.
//
//   struct KeyOrder {
//       template <class K>
//       static auto Tie(const K& k) { return std::tuple(std::string_view(k.name), k.width); }
//   };
//   std::map<Key, Entry, TiedKeyLess<KeyOrder>> m_textures;   // m_textures.find(KeyView{...})

namespace rr::render {

template <class Order>
struct TiedKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return Order::Tie(a) < Order::Tie(b);
    }
};

}  // namespace rr::render
