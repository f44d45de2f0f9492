/*
 * Names the save entry after the application on Awake, and wipes all preferences plus that entry
 * on Reset.
 */
#include "base/DataManagerBase.h"

void DataManagerBase::Awake() { SAVEFILE = kApplicationIdentifier; }

void DataManagerBase::Reset() {
    engine::Prefs().DeleteAll();
    FileData::Delete(SAVEFILE);
}
