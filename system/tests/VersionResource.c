/* A program that only carries a version resource, read back by the version tests. */
int main(void)
{
    return 0;
}
