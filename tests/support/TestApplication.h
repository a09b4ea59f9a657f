#pragma once
// The one Qt application of a test program, made on first use and destroyed
// when the tests end, before the program's exit handlers run: Qt cannot take
// its application down from those. Uses the application another test made,
// when there is one of the kind asked for (a QApplication serves where a
// QGuiApplication is asked for). App is QGuiApplication for the programs that
// only draw into images, QApplication for those that show widgets.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <stdexcept>
#include <string>

template <typename App>
class TestApplicationEnvironment : public ::testing::Environment {
 public:
  static App& Get() {
    static int argc = 1;
    static char name[] = "stavlin-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) Owned() = std::make_unique<App>(argc, argv);
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    if (!app)
      throw std::runtime_error(std::string("these tests need a ") + App::staticMetaObject.className());
    return *app;
  }

  void TearDown() override { Owned().reset(); }

 private:
  static std::unique_ptr<App>& Owned() {
    static std::unique_ptr<App> owned;
    return owned;
  }
};
