#include "engine/KeyValueStore.h"

namespace twinpath {

namespace {
template <typename T>
T Read(const std::map<std::string, KeyValueStore::Value>& values, const std::string& key, const T& def) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}
}  // namespace

int MemoryStore::GetInt(const std::string& key, int def) { return Read(values_, key, def); }
float MemoryStore::GetFloat(const std::string& key, float def) { return Read(values_, key, def); }
std::string MemoryStore::GetString(const std::string& key, const std::string& def) {
    return Read(values_, key, def);
}

}  // namespace twinpath
