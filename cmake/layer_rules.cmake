# The layers and what each may include: the one table that both the build
# (layers.cmake) and the include check (check_layers.cmake) read.
#
#   layer      may include
set(TAV_LAYER_platform platform)
set(TAV_LAYER_engine   platform engine)
set(TAV_LAYER_game     platform game)
set(TAV_LAYER_content  platform game content)
set(TAV_LAYER_sim      platform sim)
set(TAV_LAYER_adapter  platform game content sim adapter)
set(TAV_LAYER_host     platform engine game content sim adapter host)
set(TAV_LAYER_client   platform engine game content sim adapter host client)
set(TAV_LAYER_apps     platform sim host client apps)
set(TAV_LAYER_web      platform engine content sim adapter host client web)
set(TAV_LAYERS platform engine game content sim adapter host client apps web)
