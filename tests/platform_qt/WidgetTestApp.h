#pragma once
// The QApplication of a test program that shows widgets or uses the
// clipboard.

#include <QApplication>

#include "support/TestApplication.h"

inline ::testing::Environment* const g_widgetTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment<QApplication>);

inline QApplication& WidgetTestApp() { return TestApplicationEnvironment<QApplication>::Get(); }
