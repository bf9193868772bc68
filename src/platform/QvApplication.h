#pragma once

#include <QApplication>

// The QApplication of the program. Every event passes through notify, so an
// error thrown by any event handler ends here and goes to the application's
// UnhandledException event instead of ending the program, and the modifier
// queries of Keyboard know which input event, if any, is being handled. A
// file-size limit fails a write instead of ending the program.
class QvApplication : public QApplication
{
    Q_OBJECT
public:
    QvApplication(int &argc, char **argv);
    ~QvApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;
};
