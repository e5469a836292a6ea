#pragma once
#include "manager/Protocol.h"

#include <memory>
#include <string>
#include <vector>

// Walks the arguments after the program's own name. Media paths are collected into
// files (created at the first path), in order; '/' or '-' starts a switch, and the
// switch "regext" (any letter case) ends the walk and returns true; any other switch
// is ignored.
bool WalkCommandLine(const std::vector<std::wstring>& args, std::unique_ptr<FileList>& files);

// The process arguments after the program's own name.
std::vector<std::wstring> ProcessArguments();
