function RunScript()
	SetCameraToPoint("reza", {x = "4700", y = "6100", canvScale = "0.6"})
	SetBirdToPoint("reza", {x = "4700", y = "6200", skin = "", animation = "", delay = "0"})
	WalkToPoint("reza", {x = "4430", y = "5850", speed = "120", straight = "0", animation = "", skin = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "4430", y = "5700", time = "1", canvScale = "0.7", delay = "1"})
	PlayAnimation("reza", {animation = "UL_look", loop = "-1", delay = "2.4", skin = "default", dir = "1", name = "reza"})
	StartDrama("reza", {id = "ch1_see_who_is_at_the_door_init"})
	AddLastAction()
end
