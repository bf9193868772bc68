#pragma once

#include "platform/FolderItem.h"

// The folders the system keeps for the user. Preferences, ApplicationData and
// Temporary are made when they are missing; Desktop and Documents are only
// named.
class SpecialFolder
{
public:
    // This application's folder in the XDG config home.
    static FolderItem Preferences();
    // The XDG data home itself: the application keeps its support folder in it.
    static FolderItem ApplicationData();
    static FolderItem Desktop();
    static FolderItem Documents();
    // A private folder, made on first use and removed when the program ends;
    // never a fixed name in the shared temporary folder.
    static FolderItem Temporary();
};
