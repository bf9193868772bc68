#pragma once

#include "app/App.h"
#include "app/Menu.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "spelling/spellingModule.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The application as it starts and quits, opening no documents of its own.
class QuietApp : public QuovelleApp
{
public:
    void openFile(const std::optional<FolderItem> &item) override { Q_UNUSED(item) }
};

// Starts the application in the current home, runs what the session does,
// and quits, leaving nothing of the session in memory for the next one.
inline void runSession(const std::function<void(QuovelleApp &)> &session)
{
    auto app = std::make_unique<QuietApp>();
    Menu();
    app->addMenuHandlers();
    app->onOpen();
    app->finishStartUp();
    session(*app);
    app->_FileQuit_Action();
    ASSERT_TRUE(app->quitRequested());
    app.reset();
    resetPaletteHooks();
    spellingModule::resetSpelling();
    resetGlobalsModule();
}
