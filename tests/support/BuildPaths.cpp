/*
 * Returns the data folder and binary paths fixed at compile time.
 */
#include "support/BuildPaths.h"

namespace testing_support {

const char* SourceDataDir() { return MOTOMETRO_CHECKOUT_DATA_DIR; }
const char* BinaryPath() { return MOTOMETRO_CHECKOUT_BINARY; }

}  // namespace testing_support
