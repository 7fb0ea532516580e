// A filled disc in the drawing colour, lighter towards its centre.
precision mediump float;

varying vec2 m;

uniform vec4 S;

void main()
{
	float d = length(m - vec2(0.5)) * 2.0;
	vec3 c = mix(vec3(1.0), S.rgb, 0.5 + 0.5 * d);
	gl_FragColor = vec4(c, S.a * (1.0 - smoothstep(0.96, 1.0, d)));
}
