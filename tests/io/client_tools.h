// Running the outside programs the io tests judge files with, and reading
// engine pixels back.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "ruvel/engine.h"

// Stdout of a program, or an empty array (with a test failure) when it
// could not run or failed.
inline QByteArray runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

inline bool haveTool(const char* name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

#define REQUIRE_TOOLS(...)                                                                   \
    for (const char* tool : {__VA_ARGS__}) {                                                 \
        if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh)"; \
    }

// ImageMagick's grey pixels of a file by the program's rule: alpha over
// white, Rec. 601 luma, top row first. Taken at 16 bits and rounded to 8
// here, because ImageMagick's own "-depth 8" step truncates (10, 200, 30
// has luma 123.78 and comes out 123).
inline QByteArray magickGrey(const QString& file) {
    const QByteArray deep =
        runTool("convert", {file, "-background", "white", "-alpha", "remove", "-grayscale",
                            "Rec601Luma", "-depth", "16", "-endian", "LSB", "gray:-"});
    QByteArray out(deep.size() / 2, '\0');
    for (qsizetype i = 0; i < out.size(); ++i) {
        const uint32_t v = uint8_t(deep[2 * i]) | uint32_t{uint8_t(deep[2 * i + 1])} << 8;
        out[i] = static_cast<char>((v * 255 + 32767) / 65535);
    }
    return out;
}

// An engine image's pixels, top row first, `width` of each row (not the
// padding up to the stride).
inline QByteArray engineGrey(RVImageHandle image, int32_t width) {
    int32_t stride = 0, height = 0;
    RVGetImageSize(image, &stride, &height);
    std::vector<uint8_t> rows(static_cast<std::size_t>(stride) * height);
    if (RVGetImagePixels(image, rows.data(), stride) != 0) return {};
    QByteArray out;
    for (int32_t y = 0; y < height; ++y)
        out.append(
            reinterpret_cast<const char*>(rows.data()) + static_cast<std::size_t>(y) * stride,
            width);
    return out;
}
