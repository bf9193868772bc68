#include "text/styleDialog.h"

void styleDialog::importStyles() {}
