// Registration of a session class that no test names in code: only documents name it.
#pragma once

void registerDocumentOnlyTypes();
