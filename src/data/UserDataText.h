#pragma once
// The user record's stored text written straight into a reused buffer: the same bytes as the
// compact dump of its JSON document (keys in byte order, the library's number forms), without
// building the document first.
#include <string>

#include "data/UserData.h"

// Replaces `out` with the record's text; its storage is kept, so repeated saves reuse it.
void WriteUserDataText(const UserData& record, std::string& out);
