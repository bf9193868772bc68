#pragma once

#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/VirtualVolume.h"

#include <gtest/gtest.h>
#include <memory>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <utility>
#include <vector>

// The entries of a container document as format 1.0 stores them, for the
// tests that write such files by hand.

inline QByteArray floatBytes(float value)
{
    char b[4];
    qToBigEndian<float>(value, b);
    return QByteArray(b, 4);
}

inline QByteArray stringEntry(const QByteArray &utf8)
{
    return floatBytes(float(utf8.size())) + utf8;
}

// A section entry with one run, its fields given.
inline QByteArray sectionEntry(const QByteArray &name, const QByteArray &run)
{
    return char(name.size()) + name + QByteArray("\0\0\0\0\0", 5) + run;
}

inline QByteArray run10(const QByteArray &font, QByteArray fontLength, const QByteArray &text, qint16 length)
{
    char b[2];
    qToBigEndian<qint16>(length, b);
    return QByteArray("\1\0\0\0\14\310\144\0", 8) + fontLength + font + QByteArray(b, 2) + text;
}

// A container file at path of the given entries ("folder/name" below the top).
inline void writeContainer(const QString &path, const std::vector<std::pair<QString, QByteArray>> &entries)
{
    std::shared_ptr<VirtualVolume> volume = VirtualVolume::create(path);
    ASSERT_NE(volume, nullptr);
    for (const auto &[name, bytes] : entries) {
        FolderItem item = volume->Root();
        const QStringList parts = name.split('/');
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            item = item.Child(parts.at(i));
            item.CreateAsFolder();
        }
        if (parts.last().isEmpty())
            continue;
        std::unique_ptr<BinaryStream> out = item.Child(parts.last()).CreateBinaryFile();
        out->Write(bytes);
        out->Close();
    }
    ASSERT_EQ(volume->Flush(), QString());
}
