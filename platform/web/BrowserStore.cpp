/*
 * Keeps typed key-value entries as one checksummed text record under a name in a storage slot,
 * which in the web build is the page's localStorage. Changes wait in the base class's queue as
 * steps; for each try, Store reads the record again, runs the steps on a copy of the entries and
 * writes the whole record back. Reads go through Current, which loads again when the slot reports
 * a change made elsewhere. A record that cannot be decoded is copied to a free name before
 * anything replaces it, and if that is impossible at opening, a store in memory takes over.
 */
#include "platform/web/BrowserStore.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace twinpath {

namespace {

// First field of the header. It must hold no space, because Decode splits the header at spaces.
constexpr const char* kMagic = "twinpath-store";

// Local time to the second: two calls within one second give the same text, which is why MoveAside
// also tries numbered names.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// 64-bit FNV-1a over the bytes. It finds accidental damage such as a cut or altered body; going
// through unsigned char keeps the result the same whether char is signed or not.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The record is plain ASCII without spaces inside a field: the page's
// storage holds UTF-16 text, and bytes that are not valid UTF-8 would not
// come back as they went in.
void Escape(const std::string& s, std::string& out) {
    // Appends to `out` without clearing it, so Encode can build a line piece by piece. "a b%"
    // becomes "a%20b%25"; the percent sign is escaped too, or Unescape would take it for the start
    // of a code.
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7f || c == '%') {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// Upper case only, as Escape writes them; -1 for anything else, lower case included.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strict inverse of Escape: a raw byte that Escape would have coded makes the text invalid. On
// false, `out` may hold the part read so far.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c <= 0x20 || c >= 0x7f) return false;
        if (c != '%') {
            out += static_cast<char>(c);
            continue;
        }
        // Both digits must lie inside the text: "%41" passes with i = 0 and size 3, "%4" does not.
        if (i + 2 >= s.size()) return false;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// The web toolchain's library has no std::bit_cast.
std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// True only when the whole field is one number that fits T: an empty field, "12x", a leading space
// or an overflow all fail. from_chars does not depend on the locale.
template <typename T>
bool ParseNumber(std::string_view s, T& out, int base = 10) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// One line per entry: kind letter, escaped key, value. The int 5 under "a b" becomes "i a%20b 5".
// The header is made last because it carries the checksum and the count of the finished body.
std::string BrowserStore::Encode(const Entries& entries) {
    std::string body;
    for (const auto& [key, value] : entries) {
        char buf[32];
        if (const int* i = std::get_if<int>(&value)) {
            body += "i ";
            Escape(key, body);
            std::snprintf(buf, sizeof buf, " %d\n", *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // The bit pattern: every float comes back bit for bit, NaN too.
            body += "f ";
            Escape(key, body);
            std::snprintf(buf, sizeof buf, " %08x\n", static_cast<unsigned>(FloatBits(*f)));
        } else {
            body += "s ";
            Escape(key, body);
            body += ' ';
            Escape(std::get<std::string>(value), body);
            // The value is already in the body, so only the line end is left for the append shared
            // by all three kinds.
            buf[0] = '\n';
            buf[1] = 0;
        }
        body += buf;
    }
    char header[96];
    // Decode insists on 16 checksum digits, hence the zero padding.
    std::snprintf(header, sizeof header, "%s %d %016llx %zu\n", kMagic, kVersion,
                  static_cast<unsigned long long>(Checksum(body)), entries.size());
    return header + body;
}

// Accepts a record whole or not at all, and says in `why` what stopped it. The version is compared
// before the checksum, so a record of another version is reported as that; Load treats it as
// damaged all the same.
std::optional<BrowserStore::Entries> BrowserStore::Decode(const std::string& text, std::string& why) {
    const std::size_t headerEnd = text.find('\n');
    if (headerEnd == std::string::npos) {
        why = "no header";
        return std::nullopt;
    }
    const std::string_view header(text.data(), headerEnd);
    const std::string_view body(text.data() + headerEnd + 1, text.size() - headerEnd - 1);
    // "<magic> <version> <checksum> <count>"
    std::string_view fields[4];
    std::size_t n = 0, start = 0;
    // Runs one step past the last character so that the end of the header closes the last field. A
    // fifth field sets n to 5, which the check below refuses.
    for (std::size_t i = 0; i <= header.size() && n < 5; ++i) {
        if (i == header.size() || header[i] == ' ') {
            if (n == 4) {
                n = 5;
                break;
            }
            fields[n++] = header.substr(start, i - start);
            start = i + 1;
        }
    }
    int version = 0;
    std::uint64_t sum = 0;
    std::size_t count = 0;
    if (n != 4 || fields[0] != kMagic || !ParseNumber(fields[1], version) || fields[2].size() != 16 ||
        !ParseNumber(fields[2], sum, 16) || !ParseNumber(fields[3], count)) {
        why = "not a store record";
        return std::nullopt;
    }
    if (version != kVersion) {
        why = "a record of version " + std::to_string(version) + ", this game reads version " +
              std::to_string(kVersion);
        return std::nullopt;
    }
    if (sum != Checksum(body)) {
        why = "its checksum does not match";
        return std::nullopt;
    }
    Entries entries;
    std::size_t pos = 0;
    while (pos < body.size()) {
        const std::size_t end = body.find('\n', pos);
        if (end == std::string_view::npos) {
            why = "its last entry is cut short";
            return std::nullopt;
        }
        const std::string_view line = body.substr(pos, end - pos);
        pos = end + 1;
        // The key starts at index 2, after the kind letter and a space, and ends at the next
        // space, since spaces inside a key are escaped. In "s ab x%20y" the key is "ab" and the
        // field "x%20y".
        const std::size_t keyEnd = line.size() > 2 ? line.find(' ', 2) : std::string_view::npos;
        std::string key;
        bool ok = keyEnd != std::string_view::npos && line[1] == ' ' && Unescape(line.substr(2, keyEnd - 2), key);
        const std::string_view field = ok ? line.substr(keyEnd + 1) : std::string_view();
        Value value;
        if (ok && line[0] == 'i') {
            int v = 0;
            ok = ParseNumber(field, v);
            value = v;
        } else if (ok && line[0] == 'f') {
            std::uint32_t bits = 0;
            ok = field.size() == 8 && ParseNumber(field, bits, 16);
            value = BitsFloat(bits);
        } else if (ok && line[0] == 's') {
            std::string s;
            ok = Unescape(field, s);
            value = std::move(s);
        } else {
            ok = false;
        }
        // A key that occurs twice fails the emplace, and the record is refused rather than one of
        // the values picked. Entries are counted from 1 in the message.
        if (!ok || !entries.emplace(std::move(key), std::move(value)).second) {
            why = "entry " + std::to_string(entries.size() + 1) + " cannot be read";
            return std::nullopt;
        }
    }
    // The checksum covers the body only, so the count in the header is checked on its own.
    if (entries.size() != count) {
        why = "it holds " + std::to_string(entries.size()) + " entries of " + std::to_string(count);
        return std::nullopt;
    }
    return entries;
}

// The base is initialized before the members, so `settings.clock` is read before `settings` is
// moved from.
BrowserStore::BrowserStore(std::unique_ptr<StorageSlot> slot, Log& log, Settings settings)
    : QueuedStore(log, settings.clock), slot_(std::move(slot)), settings_(std::move(settings)) {}

// The last try has to happen here: by the time the base's destructor runs, slot_ and settings_ are
// gone.
BrowserStore::~BrowserStore() {
    if (!closed() && waitingChanges() > 0) FinishWrites(0);
}

std::string BrowserStore::Where() const { return slot_->Describe() + " " + Quote(settings_.name); }

std::unique_ptr<KeyValueStore> BrowserStore::Open(std::unique_ptr<StorageSlot> slot, Log& log, Settings settings) {
    std::unique_ptr<BrowserStore> store(new BrowserStore(std::move(slot), log, std::move(settings)));
    bool damaged = false;
    std::string why;
    if (store->Load(damaged, why)) return store;
    // Storage that cannot be read may still hold a good record, so nothing is written to it and
    // the session runs on memory alone.
    if (!damaged) {
        log.Error("Store: cannot read " + store->Where() + " (" + why + "); settings will not be saved this session");
        return std::make_unique<MemoryStore>();
    }
    std::string aside;
    if (!store->MoveAside(aside, why)) {
        log.Error("Store: " + store->Where() + " is damaged and could not be kept aside (" + why +
                  "); settings will not be saved this session");
        return std::make_unique<MemoryStore>();
    }
    log.Warn("Store: " + store->Where() + " is damaged (" + store->damage_ + "); kept it as " + Quote(aside) +
             " and started an empty store");
    // An empty record in its place, so the next start does not find the
    // damage again. If storage refuses it now, the first change writes it.
    store->slot_->Write(store->settings_.name, Encode({}));
    return store;
}

// A name with nothing stored counts as an empty store, not as a failure. On false, stored_ and
// storedKnown_ are left as they were, and `damaged` tells a record that was read but not decoded
// from storage that did not answer; only the former sets damagedText_, which MoveAside copies.
bool BrowserStore::Load(bool& damaged, std::string& why) {
    damaged = false;
    std::optional<std::string> text;
    if (slot_->Read(settings_.name, text) != StorageSlot::Status::Ok) {
        why = "storage cannot be read";
        return false;
    }
    if (!text) {
        stored_.clear();
        storedKnown_ = true;
        return true;
    }
    std::optional<Entries> entries = Decode(*text, damage_);
    if (!entries) {
        damaged = true;
        damagedText_ = std::move(*text);
        why = damage_;
        return false;
    }
    stored_ = std::move(*entries);
    storedKnown_ = true;
    return true;
}

bool BrowserStore::MoveAside(std::string& aside, std::string& error) {
    // Already kept: another copy would only fill the quota.
    if (!keptText_.empty() && keptText_ == damagedText_) {
        aside = keptName_;
        return true;
    }
    const std::string base = settings_.name + ".damaged-" + Timestamp();
    aside = base;
    // Looks for a name not in use, so that an earlier copy is not overwritten: the base name
    // first, then "-2", "-3" and so on up to "-1000".
    for (int n = 2;; ++n) {
        std::optional<std::string> there;
        if (slot_->Read(aside, there) != StorageSlot::Status::Ok) {
            error = "storage cannot be read";
            return false;
        }
        if (!there) break;
        if (n > 1000) {
            error = "no free name beside it";
            return false;
        }
        aside = base + "-" + std::to_string(n);
    }
    const StorageSlot::Status status = slot_->Write(aside, damagedText_);
    if (status != StorageSlot::Status::Ok) {
        // Store compares this text with "storage is full" to report StoreTrouble::Full, so the
        // wording must stay the same in both places.
        error = status == StorageSlot::Status::Full ? "storage is full" : "storage refused the copy";
        return false;
    }
    // Remembered only once the copy is written, so after a refusal the next call tries again.
    keptText_ = damagedText_;
    keptName_ = aside;
    return true;
}

const BrowserStore::Entries& BrowserStore::Current() {
    if (closed()) {
        stored_.clear();
        return stored_;
    }
    // The flag is taken first: a write elsewhere during the load below
    // raises it again.
    const bool changed = slot_->ChangedElsewhere();
    if (!storedKnown_ || changed) {
        bool damaged = false;
        std::string why;
        // On failure the entries read before stay; the next read tries again.
        if (!Load(damaged, why)) {
            // ChangedElsewhere has already given up its flag, so without this the next call would
            // take the old entries for current ones.
            storedKnown_ = false;
            LogError("Store: cannot read " + Where() + " (" + why + ")");
        }
    }
    return stored_;
}

StoreReader& BrowserStore::Stored() {
    Current();
    return storedView_;
}

QueuedStore::Attempt BrowserStore::Store(Waiting::iterator first, Waiting::iterator last) {
    // What is stored right now, whoever wrote it: the steps merge onto it.
    bool damaged = false;
    std::string why;
    if (!Load(damaged, why)) {
        std::string aside;
        if (!damaged) return Attempt::Later(StoreTrouble::Failing, why);
        if (!MoveAside(aside, why))
            return Attempt::Later(why == "storage is full" ? StoreTrouble::Full : StoreTrouble::Failing,
                                  "it is damaged and could not be kept aside (" + why + ")");
        // While the damaged record cannot be replaced, each try meets it again and MoveAside
        // answers with the same name; the warning is logged once per name.
        if (keptLogged_ != aside) {
            keptLogged_ = aside;
            log_.Warn("Store: " + Where() + " is damaged (" + damage_ + "); kept it as " + Quote(aside) +
                      " and went on from the defaults");
        }
        // With the copy kept, the steps start from no entries, and the write below replaces the
        // damaged record.
        stored_.clear();
        storedKnown_ = true;
    }
    // The whole record goes in one write.
    Entries next = stored_;
    // The steps change the copy, so when the write is refused stored_ does not show values that
    // were never saved.
    MapView apply(next);
    for (auto it = first; it != last; ++it)
        for (const auto& step : it->steps) step(apply);
    const StorageSlot::Status status = slot_->Write(settings_.name, Encode(next));
    if (status != StorageSlot::Status::Ok)
        return Attempt::Later(status == StorageSlot::Status::Full ? StoreTrouble::Full : StoreTrouble::Failing,
                              status == StorageSlot::Status::Full ? "storage is full" : "storage refused the write");
    stored_ = std::move(next);
    storedKnown_ = true;
    return Attempt::Stored();
}

// Unlike FinishWrites, this does not go on to GiveUpWaiting after the try.
void BrowserStore::Flush() {
    // The page may be going away: what waits is tried now, not at its time.
    if (closed() || waitingChanges() == 0) return;
    TryNow();
}

bool BrowserStore::FinishWrites(double /*seconds*/) {
    // One try: the page cannot wait for the storage, and its answer does not
    // change while this call runs.
    if (!closed() && waitingChanges() > 0) TryNow();
    return GiveUpWaiting();
}

void BrowserStore::Close() {
    if (closed()) return;
    // Must come before MarkClosed, because FinishWrites tries a write only while the store is not
    // closed.
    FinishWrites(0);
    MarkClosed();
    stored_.clear();
}

#ifdef __EMSCRIPTEN__

namespace {

// clang-format off
EM_JS(void, twinpath_storage_watch, (), {
    Module.twinpathStorageChanged = true;
    try {
        // Browsers send this event to the other pages of the same origin, not to the one that
        // wrote, so the store's own writes do not raise the flag. It starts out raised, so the
        // first check reports a change.
        window.addEventListener('storage', function() { Module.twinpathStorageChanged = true; });
    } catch (e) {}
});

// Reading the flag clears it: one change is reported once.
EM_JS(int, twinpath_storage_changed, (), {
    var changed = Module.twinpathStorageChanged;
    Module.twinpathStorageChanged = false;
    return changed ? 1 : 0;
});

// The text's UTF-8 length, kept for the copy below; -1 when nothing is
// stored under the name, -2 when storage cannot be read.
EM_JS(int, twinpath_storage_read, (const char* name), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(name));
        if (text === null) return -1;
        Module.twinpathStorageText = text;
        // The length leaves out the terminating zero; the caller adds a byte for it.
        return lengthBytesUTF8(text);
    } catch (e) {
        return -2;
    }
});

// Valid once after a read that returned 0 or more. `size` counts the terminating zero, and the
// kept text is let go afterwards.
EM_JS(void, twinpath_storage_copy, (char* out, int size), {
    stringToUTF8(Module.twinpathStorageText, out, size);
    Module.twinpathStorageText = null;
});

// 0 when stored, 1 when the quota is used up, 2 for any other failure.
EM_JS(int, twinpath_storage_write, (const char* name, const char* text), {
    try {
        // UTF8ToString stops at the first zero byte; Encode escapes those, so its record arrives
        // whole.
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 0;
    } catch (e) {
        // Browsers have reported a full quota under different names; 22 is the older numeric code
        // for the same error.
        var full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22);
        return full ? 1 : 2;
    }
});
// clang-format on

class LocalStorageSlot : public StorageSlot {
public:
    // Listening starts before the first read, so a write elsewhere after that read is noticed. The
    // flag lives in Module and is shared by all slots of the page.
    LocalStorageSlot() { twinpath_storage_watch(); }

    Status Read(const std::string& name, std::optional<std::string>& text) override {
        text.reset();
        const int length = twinpath_storage_read(name.c_str());
        if (length == -2) return Status::Failed;
        // Nothing stored is a successful read that leaves `text` without a value; an empty stored
        // text has length 0 and does give a value.
        if (length < 0) return Status::Ok;
        std::string out(static_cast<std::size_t>(length) + 1, '\0');
        twinpath_storage_copy(out.data(), length + 1);
        out.resize(static_cast<std::size_t>(length));
        text = std::move(out);
        return Status::Ok;
    }
    Status Write(const std::string& name, const std::string& text) override {
        switch (twinpath_storage_write(name.c_str(), text.c_str())) {
            case 0: return Status::Ok;
            case 1: return Status::Full;
            default: return Status::Failed;
        }
    }
    bool ChangedElsewhere() override { return twinpath_storage_changed() != 0; }
    std::string Describe() const override { return "localStorage"; }
};

}  // namespace

std::unique_ptr<KeyValueStore> OpenBrowserStore(Log& log) {
    return BrowserStore::Open(std::make_unique<LocalStorageSlot>(), log, BrowserStore::Settings{});
}

#endif

}  // namespace twinpath
