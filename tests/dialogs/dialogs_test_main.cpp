/*
 * Runs the dialog tests under one QApplication, with the resources registered first.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include "resources/resources.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  RegisterResources();
  return RUN_ALL_TESTS();
}
