// analytics.db, arbitrary bytes: read as `roadrules analytics` reads it (which must not change
// it), then opened by the event store, which adds an event and flushes; what it says it flushed
// is read back. A file it cannot use is moved aside intact.

#include "FuzzSupport.hpp"
#include "platform/analyticssdk/AnalyticsStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rr::fuzz::Input input;
    const std::string_view bytes = rr::fuzz::AsText(data, size);
    const std::filesystem::path file = rr::fuzz::FreshFolder("data") / rr::AnalyticsStore::kFileName;
    rr::fuzz::WriteFile(file, bytes);

    (void)rr::AnalyticsStore::Read(file);
    rr::fuzz::Require(rr::fuzz::ReadFile(file) == bytes, "reading the event store changed it");

    bool kept = false;
    {
        rr::AnalyticsStore store(file);
        rr::AnalyticsEvent event;
        event.name = "fuzz";
        store.Add(event);
        kept = store.Flush() && store.IsPersistent();
    }
    rr::fuzz::CheckMovedAsideIntact(file, bytes);
    if (kept) {
        const rr::Result<rr::AnalyticsStore::Contents> read = rr::AnalyticsStore::Read(file);
        rr::fuzz::Require(read && !read->events.empty() && read->events.back().name == "fuzz",
                          "a flushed event was not read back");
    }
    return 0;
}
