#pragma once

// Makes every Qt warning of the running test function a failure, but one: a real message box
// sets its size hints, which the offscreen platform cannot pass on and says so. For init().
void failOnUnexpectedWarnings();
