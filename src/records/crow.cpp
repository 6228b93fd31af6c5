/*
 * Makes a Crow copy whose info list is its own vector of the same point strings.
 */
#include "records/crow.h"

Ref<Crow> Crow::clone() const
{
    auto c = makeRef<Crow>();
    c->amount = amount;
    c->info.assign(info.begin(), info.end());
    c->name = name;
    c->type = type;
    c->valor = valor;
    return c;
}
