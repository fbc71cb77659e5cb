#pragma once
// The size of a banner in density-independent pixels (dp): one of the standard sizes, a custom
// one, or an anchored adaptive banner whose height follows its width.

#include <string>

namespace rr {

class AdSize {
public:
    enum class Type { Standard, AnchoredAdaptive };
    /// As the width of an adaptive banner: the whole width of the screen.
    static constexpr int kFullWidth = -1;

    /// A custom size. A width or height below 1 writes an error line and gives the standard banner.
    AdSize(int width, int height);

    static AdSize Banner() { return {320, 50}; }            ///< 320 × 50
    static AdSize MediumRectangle() { return {300, 250}; }  ///< 300 × 250
    static AdSize IabBanner() { return {468, 60}; }         ///< full banner, 468 × 60
    static AdSize Leaderboard() { return {728, 90}; }       ///< 728 × 90
    /// An anchored adaptive banner for the screen's current orientation, `width` dp wide, or as wide
    /// as the screen for kFullWidth. The size is worked out now: make it when the view is made.
    /// Its height is 15% of the width, between 50 and 90 dp.
    static AdSize CurrentOrientationAnchoredAdaptive(int width);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Type GetType() const { return m_type; }
    /// "320x50", or "adaptive 800x90".
    std::string ToString() const;

    bool operator==(const AdSize&) const = default;

private:
    AdSize(int width, int height, Type type) : m_width(width), m_height(height), m_type(type) {}

    int m_width;
    int m_height;
    Type m_type;
};

}  // namespace rr
