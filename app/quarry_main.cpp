#include "app/quarry_app.h"

wxIMPLEMENT_APP(quarry::CQuarryApp);
