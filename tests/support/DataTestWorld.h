#pragma once
// A test world whose storage (preferences and saves) lives in the world's temporary folder.
#include <gtest/gtest.h>

#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

namespace testing_support {

class DataTestWorld : public TestWorld {
public:
    DataTestWorld() { EXPECT_TRUE(engine::Storage::Open(dataDir())); }
    ~DataTestWorld() { engine::Storage::Close(); }
};

}  // namespace testing_support
