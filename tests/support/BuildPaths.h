#pragma once
// Included into every test source: the checkout's data folder and game binary.
namespace testing_support {
const char* SourceDataDir();
const char* BinaryPath();
}  // namespace testing_support
