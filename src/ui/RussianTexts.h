#pragma once

class QCoreApplication;

// Makes Qt's own texts Russian whatever the system locale: message box buttons,
// the calendar, context menus. Russian also becomes the default locale, so every
// number shows the same decimal comma. False when Qt's translation is missing.
bool installRussianTexts(QCoreApplication& application);
