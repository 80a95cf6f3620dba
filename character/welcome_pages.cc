#include "character/welcome_pages.h"

void ShowWelcomePages(Console& console) { (void)console; }
