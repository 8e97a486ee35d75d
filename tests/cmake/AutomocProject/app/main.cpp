/*
 * Exits with 0 only if X's moc-made meta-object reports class "X".
 */
#include "X.h"

int main()
{
    X x;
    return x.metaObject()->className() == QByteArray("X") ? 0 : 1;
}
