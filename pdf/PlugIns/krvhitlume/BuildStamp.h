#pragma once
// The plug-in's version and build time as its banners and About box show them.

#define KRV_PLUGIN_BUILD_TIME __DATE__ " " __TIME__

// "krvhitlume.api 1.20.1053 " + build date and time: the log banner's extra text.
extern const char* const kPluginBannerText;
// "krvhitlume.api: Korvane plugin " + build date and time: the first line of initialisation.
extern const char* const kPluginInitBanner;
// "Korvane Highlighter Plug-In. " + build date and time: the About alert.
extern const char* const kPluginAboutText;
