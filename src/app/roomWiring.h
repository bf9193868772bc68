#pragma once

// What the rooms supply each other, set in one place. A room that needs
// another's work declares a hook below it (in core, or in its own room); the
// room that does the work offers a function that registers its part; only
// these two functions call them, so no room registers itself on the way.

// Everything the rooms ask of each other from the moment the application
// object exists: the application's services, the document windows' hidden
// field, the style palette's naming and sorting for the readers, the four
// palettes' windows and refreshes, the scripts palette's frame and the
// statistics count. Called once by the application object as it is made; a
// test that builds the application gets it the same way.
void wireRooms();

// The spelling checker's start, and the palette refresh's question whether
// it has started, handed over only when start-up loads the dictionaries:
// until then Check Spelling finds no lists and starts nothing.
void wireSpellingStart();
