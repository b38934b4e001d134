/*
 * Checks that a MemoryStore getter returns zero or an empty string for an absent key, and zero
 * when the value was stored as another type.
 */
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

namespace twinpath {
namespace {

TEST(MemoryStoreTest, MissingKeysAndOtherTypesReadAsDefaults) {
    MemoryStore store;
    EXPECT_EQ(store.GetInt("RecordScore_0"), 0);
    EXPECT_EQ(store.GetFloat("RecordTime_0"), 0.0f);
    EXPECT_EQ(store.GetString("RecordDate0_0"), "");
    store.SetFloat("RecordTime_0", 42.5f);
    EXPECT_EQ(store.GetInt("RecordTime_0"), 0);
    EXPECT_EQ(store.GetFloat("RecordTime_0"), 42.5f);
}

}  // namespace
}  // namespace twinpath
