#pragma once
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>

// Table rows of a text conversion: input and expected output, both UTF-8.
struct TextCase {
    const char *in;
    const char *out;
};

inline void expectConversions(QString (*convert)(const QString &),
                              std::initializer_list<TextCase> rows)
{
    for (const TextCase &r : rows)
        EXPECT_EQ(convert(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << "input: " << r.in;
}
