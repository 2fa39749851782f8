#pragma once

#include <gtest/gtest.h>

#include <QObject>

// The control of that objectName inside a window; fails the test when there is none.
template <typename T>
T* control(const QObject& window, const char* name) {
  T* found = window.findChild<T*>(QLatin1String(name));
  EXPECT_NE(found, nullptr) << "no control " << name;
  return found;
}
