#pragma once

class DocumentModel;

// The document of the front document window (gCurrentDoc); none while there
// is none. The window's room supplies it.
DocumentModel *currentDocumentModel();
