#include "BuildStamp.h"

const char* const kPluginBannerText = "krvhitlume.api 1.20.1053 " KRV_PLUGIN_BUILD_TIME;
const char* const kPluginInitBanner = "krvhitlume.api: Korvane plugin " KRV_PLUGIN_BUILD_TIME;
const char* const kPluginAboutText = "Korvane Highlighter Plug-In. " KRV_PLUGIN_BUILD_TIME;
