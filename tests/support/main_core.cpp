/*
 * Runs the GoogleTest tests under a QCoreApplication, with the C locale as default.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char** argv) {
  QLocale::setDefault(QLocale::c());
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
