/*
 * Writes a script window's text to disk and supplies the template and font for new scripts. Both
 * save() and saveAs() go through writeTo() and clear the field's dirty state only after it
 * succeeds, so a failed write leaves the text marked as changed. For an untitled window save()
 * hands over to saveAs(), and a successful write there gives the window its file.
 */
#include "scripting/ScriptWindow.h"

#include "core/brixLibrary.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "platform/saveFileAtomically.h"
#include "scripting/CustomEditField.h"
#include "scripting/qvscFileTypes.h"
#include "scripting/scriptEncoding.h"

#include <QDate>
#include <QLocale>

TextEncoding ScriptWindow::GuessEncoding(const QByteArray &data, bool &wrongOrder)
{
    // The leading :: picks the free function; without it the method would call itself.
    return ::GuessEncoding(data, wrongOrder);
}

bool ScriptWindow::writeTo(const QString &path)
{
    // Scripts are written as UTF-8 with the LF line ends the field holds.
    const QString failure = saveFileAtomically(path, TestField->Text().toUtf8());
    if (failure.isEmpty())
        return true;
    Beep();
    MsgBox(failure);
    return false;
}

bool ScriptWindow::save()
{
    if (!document)
        return saveAs();
    if (!writeTo(document->NativePath()))
        return false;
    TestField->clearDirty();
    TestField->ClearLineIcons();
    SetWindowModified(TestField->IsDirty());
    return true;
}

bool ScriptWindow::saveAs()
{
    const QString path = GetSaveFolderItemPath(qvscFileTypes::dialogFilter(), Title());
    if (path.isEmpty())
        return true;
    if (!writeTo(path))
        return false;
    TestField->clearDirty();
    SetWindowModified(TestField->IsDirty());
    // Set only once the write has succeeded, so a failure keeps the earlier file; from here on
    // save() writes to this path without asking.
    document = FolderItem(path);
    setTitle(document->Name());
    return true;
}

QString ScriptWindow::insertDefaultTemplate() const
{
    QString text = QStringLiteral("// ZEZavure API=\"1.0\"\n"
                                  "//\n"
                                  "// Script Name\n"
                                  "// Version 1.0 - *today*\n"
                                  "// Copyright *year* by *author*\n"
                                  "// \n"
                                  "// Description:\n"
                                  "// \n"
                                  "// \n"
                                  "// \n"
                                  "\n");
    text.replace(QLatin1String("*author*"), returnUserName());
    // Read once, so that the short date and the year come from the same day.
    const QDate today = QDate::currentDate();
    text.replace(QLatin1String("*today*"), QLocale::system().toString(today, QLocale::ShortFormat));
    text.replace(QLatin1String("*year*"), QString::number(today.year()));
    return text;
}

QString ScriptWindow::returnUserName()
{
    // Empty when USER is not set, which leaves nothing after "by" in the template.
    return qEnvironmentVariable("USER");
}

QString ScriptWindow::pickAvailableFont(const QString &list)
{
    // The order of the list is the order of preference. Names are tested as written, so a blank
    // after a semicolon would count as part of the name.
    for (const QString &name : list.split(QLatin1Char(';'))) {
        if (fontAvailable(name))
            return name;
    }
    return QStringLiteral("System");
}

QString ScriptWindow::defaultFontList()
{
    return QStringLiteral("Monaco;Courier;Courier New;Geneva;American Typewriter;Helvetica;Arial;"
                          "DejaVu Sans Mono;Liberation Mono;Noto Mono");
}
