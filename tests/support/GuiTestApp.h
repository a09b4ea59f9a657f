#pragma once
// The one QGuiApplication of a test program that draws into images (fonts and
// text measure need it; no widget is made), made on first use and destroyed
// when the tests end, before the program's exit handlers run: Qt cannot take
// its application down from those. Uses the application another test made,
// when there is one.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>
#include <stdexcept>

class GuiTestEnvironment : public ::testing::Environment {
 public:
  static QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "stavlin-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) Owned() = std::make_unique<QGuiApplication>(argc, argv);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) throw std::runtime_error("drawing tests need a QGuiApplication");
    return *app;
  }

  void TearDown() override { Owned().reset(); }

 private:
  static std::unique_ptr<QGuiApplication>& Owned() {
    static std::unique_ptr<QGuiApplication> owned;
    return owned;
  }
};

inline ::testing::Environment* const g_guiTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

inline QGuiApplication& GuiTestApp() { return GuiTestEnvironment::App(); }
