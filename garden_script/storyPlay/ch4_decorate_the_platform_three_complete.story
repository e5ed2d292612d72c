function RunScript()
	RemoveBird("george")
	SetBirdToPoint("reza", {x = "8550", y = "7400", skin = "apron", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "8700", y = "6950", time = "1", canvScale = "0.6", delay = "1"})
	PlayAnimation("reza", {animation = "UR_look1", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ExcuteRepair("reza", {questId = "ch4_decorate_the_platform_three", state = "complete", auto = "true"})
	PlayAnimation("reza", {animation = "DL_joy", loop = "-1", skin = "default", dir = "1", name = "reza"})
	AddLastAction()
end
