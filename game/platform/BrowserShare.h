#pragma once
// The browser build's share of a picture: the Web Share API with the file where the browser takes files,
// else a download of it. Defined in web/BrowserShare.cpp only.
#include <string>
#include <vector>

namespace Vantora::BrowserShare {

void SharePng(const std::vector<unsigned char>& png, const std::string& fileName);

}  // namespace Vantora::BrowserShare
