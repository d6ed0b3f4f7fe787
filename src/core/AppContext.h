#pragma once

#include "AppConfig.h"
#include "BuildStamp.h"
#include "ErrorGuard.h"

class Clock;
class DataModule;
class MessageService;
class ProgramLifetime;
class Spreadsheet;

// What every window of a run shares.
struct AppContext {
    DataModule& data;
    MessageService& messages;
    Clock& clock;
    ProgramLifetime& lifetime;
    AppConfig config;
    BuildStamp stamp;
    ErrorGuard guard{messages};
    Spreadsheet* spreadsheet = nullptr; // the exports' spreadsheet module
};
