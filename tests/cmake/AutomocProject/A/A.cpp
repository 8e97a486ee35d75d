// Returns the constant 1, which differs from the value bValue() returns.
int aValue()
{
    return 1;
}
