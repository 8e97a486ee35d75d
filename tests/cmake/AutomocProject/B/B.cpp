// Returns the constant 2, which differs from the value aValue() returns.
int bValue()
{
    return 2;
}
