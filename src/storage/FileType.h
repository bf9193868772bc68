#pragma once

#include <QString>

// One kind of file the program knows: the name dialogs and drops refer to it
// by, the extensions that mark it on disk (without the dot, several joined by
// ";") and the four-character Mac type and creator codes, empty for none.
// Adding types, or a type and a name, gives a filter: the names joined by ";".
class FileType
{
public:
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;

    operator QString() const { return Name; }
    QStringList extensionList() const;
};

QString operator+(const FileType &a, const FileType &b);
QString operator+(const FileType &a, const QString &b);
QString operator+(const QString &a, const FileType &b);
