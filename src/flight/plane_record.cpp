/*
 * Defines the player's single aircraft record and its fixed pointer.
 */
#include "flight/plane_record.h"

PlaneRecord gOwnPlane;
PlaneRecord* const gCurrentPlane = &gOwnPlane;
