#pragma once
// The QGuiApplication of a test program that draws into images (fonts and
// text measure need one; no widget is made).

#include <QGuiApplication>

#include "support/TestApplication.h"

inline ::testing::Environment* const g_guiTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment<QGuiApplication>);

inline QGuiApplication& GuiTestApp() { return TestApplicationEnvironment<QGuiApplication>::Get(); }
