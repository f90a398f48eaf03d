#pragma once
// The parental gate's component classes, its template and its place behind the rate-us request.
void RegisterFrameworkParentsLockClasses();
