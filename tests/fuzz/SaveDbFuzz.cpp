// save.db, arbitrary bytes: the preference store opens it, reads, writes one key and flushes, and
// a second store opens what the first left. A file it cannot use is moved aside intact; a value
// the first store says it flushed is read back by the second.

#include "FuzzSupport.hpp"
#include "platform/engine/store/PreferenceStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rr::fuzz::Input input;
    const std::string_view bytes = rr::fuzz::AsText(data, size);
    const std::filesystem::path file = rr::fuzz::FreshFolder("data") / "save.db";
    rr::fuzz::WriteFile(file, bytes);

    constexpr int kWritten = 123456;
    bool kept = false;
    {
        rr::PreferenceStore store(file);
        (void)store.GetInt("TotalCash");
        (void)store.HasKey("level1");
        store.SetInt("fuzz", kWritten);
        kept = store.Flush() && store.IsPersistent();
    }
    rr::fuzz::CheckMovedAsideIntact(file, bytes);
    if (kept) {
        const rr::PreferenceStore again(file);
        rr::fuzz::Require(again.GetInt("fuzz", -1) == kWritten, "a flushed preference was not read back");
    }
    return 0;
}
