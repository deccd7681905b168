#pragma once
// RAND_bytes for the web build: the browser's crypto.getRandomValues, through
// the C library's getentropy.
int RAND_bytes(unsigned char* buf, int num);
