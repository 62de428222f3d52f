// Headers precompiled once per target (cmake/Unidarios.cmake): those nearly every source file reaches. What a
// target cannot see (the widgets, the test framework) is left out for it.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#if __has_include(<QWidget>)
#include <QApplication>
#include <QWidget>
#endif

#if __has_include(<gtest/gtest.h>) && defined(UNIDARIOS_PCH_TESTS)
#include <gtest/gtest.h>
#endif
