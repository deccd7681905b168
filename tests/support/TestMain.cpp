/*
 * Runs the linked GoogleTest cases inside one shared engine environment.
 */
#include <gtest/gtest.h>

#include "support/TestEnv.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // GoogleTest takes ownership of the environment, so it must come from new and never be deleted
  // here.
  testing::AddGlobalTestEnvironment(new dbtest::EngineEnvironment());
  return RUN_ALL_TESTS();
}
